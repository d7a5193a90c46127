-- Functions shared by the Ardour test scripts (loaded with dofile; plain Lua 5.3).
local M = {}

M.pluginUid = "ABCDEF019182FAEB5A4C4D5254524D42"

local failures, passes = 0, 0

function M.check (ok, name, detail)
	if ok then
		passes = passes + 1
		print ("ardour-test: ok: " .. name)
	else
		failures = failures + 1
		print ("ardour-test: FAIL: " .. name .. (detail and (": " .. detail) or ""))
	end
	return ok
end

-- Writes the counts for the shell script, which adds up every phase.
function M.finish (countsFile)
	local f = assert (io.open (countsFile, "a"))
	f:write (string.format ("%d %d\n", passes, failures))
	f:close ()
end

function M.readFile (path)
	local f = io.open (path, "rb")
	if not f then return nil end
	local s = f:read ("a")
	f:close ()
	return s
end

function M.writeFile (path, s)
	local f = assert (io.open (path, "wb"))
	f:write (s)
	f:close ()
end

local b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

function M.base64Decode (s)
	s = s:gsub ("[^%w%+/=]", "")
	local out, bits, nbits = {}, 0, 0
	for i = 1, #s do
		local c = s:sub (i, i)
		if c == "=" then break end
		bits = (bits << 6) | (b64:find (c, 1, true) - 1)
		nbits = nbits + 6
		if nbits >= 8 then
			nbits = nbits - 8
			out[#out + 1] = string.char ((bits >> nbits) & 0xff)
		end
	end
	return table.concat (out)
end

function M.base64Encode (s)
	local out = {}
	for i = 1, #s, 3 do
		local a, b, c = s:byte (i, i + 2)
		local n = (a << 16) | ((b or 0) << 8) | (c or 0)
		local chars = 2 + (b and 1 or 0) + (c and 1 or 0)
		for k = 1, 4 do
			if k <= chars then
				local v = (n >> (6 * (4 - k))) & 0x3f
				out[#out + 1] = b64:sub (v + 1, v + 1)
			else
				out[#out + 1] = "="
			end
		end
	end
	return table.concat (out)
end

-- The plug-in's own state element inside a session's or preset's VST3 state bytes.
function M.stateXml (bytes)
	return bytes and bytes:match ("<TRIMBELStateV1.-</TRIMBELStateV1>")
end

-- The state XML of every instance of the plug-in in a saved session file, in file order.
function M.sessionStates (sessionFile)
	local text = M.readFile (sessionFile) or ""
	local states = {}
	for chunk in text:gmatch ("<chunk>(.-)</chunk>") do
		local xml = M.stateXml (M.base64Decode (chunk))
		if xml then states[#states + 1] = xml end
	end
	return states
end

return M
