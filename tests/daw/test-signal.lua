ardour {
	["type"]    = "dsp",
	name        = "Trimbel Test Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "Zelmor",
	description = [[Test tones for the plug-in's Ardour test: per channel a tone whose level steps every quarter second, so a dynamics processor has loud and quiet passages to work on. The test bounces it to a region once, so every render reads the same samples.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local rate = 48000
local elapsed = 0

function dsp_init (r)
	rate = r
end

local freqs  = { 220, 331 }
local levels = { 0.02, 0.5, 0.1, 0.9, 0.3, 0.05, 0.7, 0.2 }

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		local o = outs[c]:array ()
		local f = freqs[(c - 1) % #freqs + 1]
		for i = 1, n_samples do
			local t = elapsed + i - 1
			local step = math.floor (t * 4 / rate + (c - 1) * 3) % #levels + 1
			o[i] = levels[step] * math.sin (2 * math.pi * f * (t % rate) / rate)
		end
	end
	elapsed = (elapsed + n_samples) % (2 * rate * #levels)
end
