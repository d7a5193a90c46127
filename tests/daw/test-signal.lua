ardour {
	["type"]    = "dsp",
	name        = "Trimbel Test Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "Zelmor",
	description = [[Deterministic test tones for the plug-in's DAW test: a function of the transport position only, silent while stopped.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local rate = 48000

function dsp_init (r)
	rate = r
end

-- Per channel: a tone whose level steps every quarter second, so dynamics processors have
-- loud and quiet passages to work on.
local freqs  = { 220, 331 }
local levels = { 0.02, 0.5, 0.1, 0.9, 0.3, 0.05, 0.7, 0.2 }

function dsp_run (ins, outs, n_samples)
	local rolling = Session:transport_rolling ()
	local pos = Session:transport_sample ()
	for c = 1, #outs do
		local o = outs[c]:array ()
		if not rolling then
			for i = 1, n_samples do o[i] = 0 end
		else
			local f = freqs[(c - 1) % #freqs + 1]
			for i = 1, n_samples do
				local t = pos + i - 1
				local step = math.floor (t * 4 / rate + (c - 1) * 3) % #levels + 1
				o[i] = levels[step] * math.sin (2 * math.pi * f * t / rate)
			end
		end
	end
end
