-- Builds the test session in Ardour, saves one snapshot per rendered case, and checks that a
-- save, close and reopen brings every parameter and both A/B slots back.
-- Run by ardour-test.sh through ardour7-lua; TRIMBEL_ARDOUR_WORK names the work folder.
local work = assert (os.getenv ("TRIMBEL_ARDOUR_WORK"), "TRIMBEL_ARDOUR_WORK not set")
local T = dofile (os.getenv ("TRIMBEL_ARDOUR_SCRIPTS") .. "/common.lua")
local sessionDir = work .. "/session"
local sessionName = "trimbel"

local noGroup = PBD.GroupControlDisposition.NoGroup

-- Hosted parameter indices, in the plug-in's order; both parameters called "Bypass" (ours and
-- the one the framework adds) are left alone, so every render goes through the processing.
local P = { input = 1, output = 2, sensitivity = 3, divu = 4, pedalOutput = 5, limiter = 6,
	channelMode = 7, hpf = 8, lpf = 9, placement = 10, phaseFlip = 11, delay = 12, mix = 13 }
local bypassIndices = { [0] = true, [14] = true }

-- Non-default values for the reopen check (normalised, as the host sees them).
local changed = { [P.input] = 0.55, [P.output] = 0.45, [P.sensitivity] = 0.8, [P.divu] = 0.3,
	[P.pedalOutput] = 0.6, [P.limiter] = 0.5, [P.channelMode] = 1, [P.hpf] = 0.3, [P.lpf] = 0.7,
	[P.placement] = 1, [P.phaseFlip] = 1, [P.delay] = 0.25, [P.mix] = 0.8 }

-- Parameter changes reach the processor with the next audio cycles, and only the processor's
-- values are in the state the host saves. Counted in cycles, which a loaded machine slows down.
local function settle () assert (ARDOUR.LuaAPI.wait_for_process_callback (12, 20000), "the engine stopped") end

local function trimbelOn (trackName)
	local route = Session:route_by_name (trackName)
	for i = 0, 1 do
		local proc = route:isnil () and nil or route:nth_plugin (i)
		if proc and not proc:isnil () and proc:display_name ():find ("TRIMBEL") then return proc end
	end
	assert (false, "no TRIMBEL on the track '" .. trackName .. "' of the reopened session")
end

local function get (proc, index) return (ARDOUR.LuaAPI.get_processor_param (proc, index, true)) end
local function set (proc, index, value) ARDOUR.LuaAPI.set_processor_param (proc, index, value) end

local function solo (trackName)
	for _, name in ipairs ({ "stereo", "mono" }) do
		Session:route_by_name (name):mute_control ():set_value (name == trackName and 0 or 1, noGroup)
	end
end

local function snapshot (name)
	settle ()
	Session:save_state (name, false, false, false, false, false)
end

local function newTrack (name, inputs)
	return Session:new_audio_track (inputs, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true):front ():to_track ()
end

-- A track that plays a region of the test signal through the plug-in. The signal is bounced from
-- a scratch track once, so every render reads the same samples at the same timeline positions.
local function addTrack (name, inputs)
	local source = newTrack (name .. "-source", inputs)
	local signal = ARDOUR.LuaAPI.new_luaproc (Session, "Trimbel Test Signal")
	assert (not signal:isnil (), "the test-signal script is not installed")
	source:add_processor_by_index (signal, 0, nil, true)
	local region = source:bounce_range (0, 96000, ARDOUR.InterThreadInfo (), signal, true, name .. "-signal")
	assert (not region:isnil (), "could not bounce the test signal")
	source:set_active (false, nil)

	local track = newTrack (name, inputs)
	track:playlist ():add_region (region, Temporal.timepos_t (0), 1, false, 0, 0, false)
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, T.pluginUid, ARDOUR.PluginType.VST3, "")
	if plugin:isnil () then return nil end
	track:add_processor_by_index (plugin, 0, nil, true)
	return plugin
end

-- ---- build the session and one snapshot per rendered case -------------------------------------
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (sessionDir, sessionName, 48000), "could not create a session")

local stereo = addTrack ("stereo", 2)
local mono = addTrack ("mono", 1)
-- New tracks join the process graph a few cycles later.
ARDOUR.LuaAPI.wait_for_process_callback (50, 20000)
T.check (stereo ~= nil and stereo:to_insert ():input_streams ():n_audio () == 2,
	"inserted on a stereo track")
T.check (mono ~= nil and Session:route_by_name ("mono"):n_inputs ():n_audio () == 1,
	"inserted on a mono track")
if not stereo or not mono then
	T.finish (work .. "/counts")
	close_session ()
	return
end

-- The rendered range: two seconds from the start (ardour-test.sh turns it into the session range).
Session:locations ():add_range (Temporal.timepos_t (0), Temporal.timepos_t (96000))

local cases = {
	{ "default", "stereo", {} },
	{ "input", "stereo", { [P.input] = 0.6 } },
	{ "sensitivity", "stereo", { [P.sensitivity] = 0.9 } },
	{ "output-6db", "stereo", { [P.output] = 0.4 } },
	{ "mix0", "stereo", { [P.mix] = 0 } },
	{ "mono", "mono", {} },
}
for _, c in ipairs (cases) do
	local name, track, values = c[1], c[2], c[3]
	solo (track)
	ARDOUR.LuaAPI.reset_processor_to_default (stereo)
	for index, value in pairs (values) do set (stereo, index, value) end
	snapshot (name)
end

-- Every parameter away from its default, and the B slot named, for the reopen check. The name
-- is written into the saved state (same length, so the chunk's sizes still hold) because a host
-- has no other way to reach the slots.
solo ("stereo")
ARDOUR.LuaAPI.reset_processor_to_default (stereo)
for index, value in pairs (changed) do set (stereo, index, value) end
snapshot ("edited")
local sessionFile = function (snap) return sessionDir .. "/" .. snap .. ".ardour" end

-- Dry: the same track without the plug-in.
Session:route_by_name ("stereo"):remove_processor (stereo, nil, true)
snapshot ("dry")
close_session ()

local slotBName = "User/Night Pads"
do
	local text = T.readFile (sessionFile ("edited"))
	local named = 0
	text = text:gsub ("<chunk>(.-)</chunk>", function (chunk)
		local bytes = T.base64Decode (chunk)
		local edited, n = bytes:gsub ('slotPresetB="Factory/Default"', 'slotPresetB="' .. slotBName .. '"')
		named = named + n
		return "<chunk>" .. T.base64Encode (edited) .. "</chunk>"
	end)
	T.writeFile (sessionFile ("edited"), text)
	assert (named > 0, "no B slot name to edit in the saved state")
end

-- ---- save, close, reopen --------------------------------------------------------------------
local function readAll (proc)
	local values = {}
	for i = 0, 14 do values[i] = get (proc, i) end
	return values
end

assert (load_session (sessionDir, "edited"), "could not open the edited snapshot")
local proc = trimbelOn ("stereo")
settle ()
local before = readAll (proc)
snapshot ("before")
close_session ()

assert (load_session (sessionDir, "before"), "could not reopen the saved snapshot")
proc = trimbelOn ("stereo")
settle ()
local after = readAll (proc)
snapshot ("reopened")
close_session ()

local differing, notApplied = {}, {}
for i = 0, 14 do
	if not bypassIndices[i] and math.abs (after[i] - before[i]) > 1e-6 then
		differing[#differing + 1] = string.format ("#%d %.6f -> %.6f", i, before[i], after[i])
	end
end
-- Within a step of each control, which the plug-in snaps to its own grid.
for index, value in pairs (changed) do
	if math.abs (before[index] - value) > 0.02 then
		notApplied[#notApplied + 1] = string.format ("#%d %.6f (set %.6f)", index, before[index], value)
	end
end
T.check (#notApplied == 0, "edited parameters reached the plug-in before closing",
	table.concat (notApplied, "; "))
T.check (#differing == 0, "every parameter but Bypass comes back after reopening",
	table.concat (differing, "; "))

local statesBefore = T.sessionStates (sessionFile ("before"))
local statesAfter = T.sessionStates (sessionFile ("reopened"))
local stateBefore, stateAfter = statesBefore[1] or "", statesAfter[1] or ""
T.check (stateBefore:find ('slotPresetB="' .. slotBName .. '"', 1, true) ~= nil
	and stateBefore:find ('slotDirtyA="1"', 1, true) ~= nil,
	"the saved state holds the named B slot and the edited, dirty A slot",
	stateBefore:match ("<TRIMBELStateV1[^>]*>"))
T.check (stateBefore ~= "" and stateBefore == stateAfter,
	"both A/B slots with their names and dirty flags come back after reopening",
	"before: " .. (stateBefore:match ("<TRIMBELStateV1[^>]*>") or "none") ..
	" after: " .. (stateAfter:match ("<TRIMBELStateV1[^>]*>") or "none"))

T.finish (work .. "/counts")
