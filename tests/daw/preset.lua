-- Saves an Ardour preset of the plug-in, changes the controls and loads the preset back: the load
-- must return, and Ardour must learn every restored value. ardour-test.sh runs this under a
-- timeout, so a load that never returns fails the run instead of hanging it.
local work = assert (os.getenv ("TRIMBEL_ARDOUR_WORK"), "TRIMBEL_ARDOUR_WORK not set")
local T = dofile (os.getenv ("TRIMBEL_ARDOUR_SCRIPTS") .. "/common.lua")

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (work .. "/preset-session", "preset", 48000), "could not create a session")
local track = Session:new_audio_track (2, 2, nil, 1, "stereo", ARDOUR.PresentationInfo.max_order,
	ARDOUR.TrackMode.Normal, true):front ()
local proc = ARDOUR.LuaAPI.new_plugin (Session, T.pluginUid, ARDOUR.PluginType.VST3, "")
assert (not proc:isnil (), "the plug-in is not available")
track:add_processor_by_index (proc, 0, nil, true)
local plugin = proc:to_insert ():plugin (0)
-- A new track joins the process graph a few cycles later.
ARDOUR.LuaAPI.wait_for_process_callback (50, 20000)

local function get (index) return (ARDOUR.LuaAPI.get_processor_param (proc, index, true)) end
-- Input, Output, Sensitivity, Divu and Global Mix: saved values, then others.
local saved = { [1] = 0.6, [2] = 0.45, [3] = 0.8, [4] = 0.3, [13] = 0.75 }
local other = { [1] = 0.2, [2] = 0.7, [3] = 0.1, [4] = 0.9, [13] = 0.25 }

local function setAll (values)
	for index, value in pairs (values) do ARDOUR.LuaAPI.set_processor_param (proc, index, value) end
	-- The processor takes them with the next audio cycles, which a loaded machine slows down.
	assert (ARDOUR.LuaAPI.wait_for_process_callback (12, 20000), "the engine stopped")
end

local function mismatches (values)
	local out = {}
	for index, value in pairs (values) do
		if math.abs (get (index) - value) > 1e-4 then
			out[#out + 1] = string.format ("#%d %.6f (want %.6f)", index, get (index), value)
		end
	end
	return out
end

setAll (saved)
local preset = plugin:save_preset ("trimbel-ardour-test")
T.check (preset.valid, "an Ardour preset of the plug-in is saved")
setAll (other)
T.check (#mismatches (other) == 0, "the controls change after saving the preset")

local loaded = plugin:load_preset (preset)
T.check (loaded, "loading the preset back returns")

-- The plug-in tells Ardour of the new values from its message thread, just after the load.
local missing = mismatches (saved)
for _ = 1, 200 do
	if #missing == 0 then break end
	ARDOUR.LuaAPI.usleep (10000)
	missing = mismatches (saved)
end
T.check (#missing == 0, "Ardour learns every value of the loaded preset", table.concat (missing, "; "))

-- Ardour marks its preset as modified ("* name") for whatever the plug-in reports after the load
-- returns: a parameter change, a restart that moves a value, setDirty. Ardour 7.3 can hear of the
-- new values only after its load returns (a restart inside the load deadlocks it), so there a load
-- that changes values shows the preset modified; a load of the values already in place must leave
-- it unmodified, as nothing changed. Ardour saves the mark with the session. This runs without
-- the plug-in's editor, so it covers what the plug-in sends after a load on its own.
local function presetModified ()
	Session:save_state ("", false, false, false, false, false)
	local text = T.readFile (work .. "/preset-session/preset.ardour") or ""
	return text:match ('parameter%-changed%-since%-last%-preset="(%w+)"')
end
T.check (plugin:load_preset (preset), "loading the preset once more returns")
-- What the plug-in posts reaches Ardour within milliseconds; this waits far longer.
for _ = 1, 50 do ARDOUR.LuaAPI.usleep (10000) end
assert (ARDOUR.LuaAPI.wait_for_process_callback (12, 20000), "the engine stopped")
local mark = presetModified ()
T.check (mark == "0", "loading the preset over its own values leaves Ardour's preset unmodified",
	"parameter-changed-since-last-preset=" .. tostring (mark))

close_session ()
T.finish (work .. "/counts")
