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

local names = { "default", "input", "sensitivity", "output", "output-6db", "mix0", "dry", "mono",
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

local function maxDifference (a, b, gain)
	if not a or not b or #a.samples ~= #b.samples then return math.huge end
	local worst = 0
	for i = 1, #a.samples do
		worst = math.max (worst, math.abs (a.samples[i] - gain * b.samples[i]))
	end
	return worst
end

for _, name in ipairs ({ "input", "sensitivity", "output" }) do
	local d = maxDifference (renders[name], renders.default, 1)
	T.check (d > 1e-3 and d ~= math.huge, "render changes when '" .. name .. "' changes",
		string.format ("largest difference %.6g", d))
end

local minus6dB = 10 ^ (-6 / 20)
local d = maxDifference (renders["output-6db"], renders.default, minus6dB)
T.check (d <= 1e-6, "Output at -6 dB renders the default times -6 dB",
	string.format ("largest difference %.6g", d))

local function identical (a, b)
	return renders[a] ~= nil and renders[b] ~= nil and renders[a].data == renders[b].data
end
T.check (identical ("mix0", "dry"), "Mix at 0 renders bit-identical to the dry track")
T.check (identical ("before", "reopened"), "the reopened session renders bit-identical to the one saved before closing")

T.finish (work .. "/counts")
