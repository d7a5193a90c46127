-- Checks the renders ardour7-export made of the test session's snapshots.
-- Run by ardour-test.sh through ardour7-lua; TRIMBEL_ARDOUR_WORK names the work folder.
local work = assert (os.getenv ("TRIMBEL_ARDOUR_WORK"), "TRIMBEL_ARDOUR_WORK not set")
local T = dofile (os.getenv ("TRIMBEL_ARDOUR_SCRIPTS") .. "/common.lua")

-- A float WAV's sample bytes and interleaved samples; nil when it is no such file.
local function readWav (name)
	local bytes = T.readFile (work .. "/renders/" .. name .. ".wav")
	if not bytes or bytes:sub (1, 4) ~= "RIFF" or bytes:sub (9, 12) ~= "WAVE" then return nil end
	local pos, format, channels, data = 13, nil, nil, nil
	while pos + 8 <= #bytes do
		local id, size = bytes:sub (pos, pos + 3), string.unpack ("<I4", bytes, pos + 4)
		if id == "fmt " then
			format, channels = string.unpack ("<I2I2", bytes, pos + 8)
		elseif id == "data" then
			data = bytes:sub (pos + 8, pos + 7 + size)
		end
		pos = pos + 8 + size + (size % 2)
	end
	-- 3: IEEE float; 0xFFFE: extensible, which Ardour writes for float too.
	if not data or not (format == 3 or format == 0xFFFE) or channels ~= 2 then return nil end
	local samples = {}
	for i = 1, #data // 4 do samples[i] = string.unpack ("<f", data, 4 * i - 3) end
	return { data = data, samples = samples }
end

local names = { "default", "input", "sensitivity", "output-6db", "mix0", "dry", "mono",
	"before", "reopened" }
local renders = {}
for _, name in ipairs (names) do
	renders[name] = readWav (name)
	if T.check (renders[name] ~= nil, "render of '" .. name .. "' is a stereo float WAV") then
		local finite, peak = true, { 0, 0 }
		for i, v in ipairs (renders[name].samples) do
			if v ~= v or v == math.huge or v == -math.huge then finite = false end
			local ch = (i - 1) % 2 + 1
			peak[ch] = math.max (peak[ch], math.abs (v))
		end
		T.check (finite and peak[1] > 1e-3 and peak[2] > 1e-3,
			"render of '" .. name .. "' is finite and not silent",
			string.format ("finite %s, peaks %.6g %.6g", tostring (finite), peak[1], peak[2]))
	end
end

-- Ardour 7.3's export, on a loaded machine, now and then starts a render a few samples off the
-- timeline (seen: 16 early), without our plug-in changing anything. Two renders are therefore
-- compared at the frame offset, within a small window, where they match best; the offset is
-- printed whenever it is not 0.
local maxShift = 64

-- The largest difference between a and gain * b with b read `shift` frames later, over the frames
-- both have; math.huge when the renders do not fit together.
local function differenceAt (a, b, gain, shift, from, to)
	local worst = 0
	local offset = 2 * shift
	for i = math.max (from, 1, 1 - offset), math.min (to, #a.samples, #b.samples - offset) do
		local d = math.abs (a.samples[i] - gain * b.samples[i + offset])
		if d > worst then worst = d end
	end
	return worst
end

-- The frame offset with the smallest difference and that difference. A short probe from the
-- middle picks the candidates, so only they are compared in full.
local function bestMatch (a, b, gain)
	if not a or not b or #a.samples ~= #b.samples then return 0, math.huge end
	local middle = #a.samples // 2
	local candidates = {}
	for shift = -maxShift, maxShift do
		candidates[#candidates + 1] = { shift, differenceAt (a, b, gain, shift, middle, middle + 512) }
	end
	table.sort (candidates, function (x, y)
		if x[2] ~= y[2] then return x[2] < y[2] end
		return math.abs (x[1]) < math.abs (y[1])
	end)
	local best, bestDifference = 0, math.huge
	for k = 1, 3 do
		local shift = candidates[k][1]
		local d = differenceAt (a, b, gain, shift, 1, #a.samples)
		if d < bestDifference then best, bestDifference = shift, d end
	end
	return best, bestDifference
end

local function offsetNote (shift)
	return shift == 0 and "" or string.format (" (export offset %d samples)", shift)
end

for _, case in ipairs ({ { "input", "Input" }, { "sensitivity", "Sensitivity" }, { "output-6db", "Output" } }) do
	local name, control = case[1], case[2]
	local _, d = bestMatch (renders[name], renders.default, 1)
	T.check (d > 1e-3 and d ~= math.huge, "render changes when " .. control .. " changes",
		string.format ("smallest difference %.6g", d))
end

local shift, d = bestMatch (renders["output-6db"], renders.default, 10 ^ (-6 / 20))
T.check (d <= 1e-6, "Output at -6 dB renders the default times -6 dB" .. offsetNote (shift),
	string.format ("largest difference %.6g", d))

shift, d = bestMatch (renders.mix0, renders.dry, 1)
T.check (d == 0, "Mix at 0 renders bit-identical to the dry track" .. offsetNote (shift),
	string.format ("largest difference %.6g", d))
shift, d = bestMatch (renders.reopened, renders.before, 1)
T.check (d == 0, "the reopened session renders bit-identical to the one saved before closing" .. offsetNote (shift),
	string.format ("largest difference %.6g", d))

T.finish (work .. "/counts")
