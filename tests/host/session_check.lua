-- Headless session on the dummy backend: a stereo bus with test source -> device under test ->
-- checker. Filled in by ardour_session_test.py: @MODE@ ("create" builds the session, runs it and,
-- with the meter, saves it; "reload" loads that saved session, runs it again and saves it), @DUT@ ("meter"
-- or "gain"), @SESSION_DIR@, @SECONDS@, @RATE@, @BUFFER@ (frames per cycle).
local mode = "@MODE@"
local dut = "@DUT@"
local seconds = @SECONDS@
local rate = @RATE@
local buffer = @BUFFER@

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy audio backend")
backend:set_device_name ("Silence")
assert (backend:set_buffer_size (buffer) == 0, "cannot set the buffer size")

local bus
if mode == "reload" then
	assert (load_session ("@SESSION_DIR@", "tvlm"), "cannot load the session")
	bus = Session:route_by_name ("TVLM Bus")
	assert (not bus:isnil (), "the reloaded session has no TVLM Bus")
else
	assert (create_session ("@SESSION_DIR@", "tvlm", rate), "cannot create the session")
	local routes = Session:new_audio_route (2, 2, nil, 1, "TVLM Bus", ARDOUR.PresentationInfo.Flag.AudioBus,
	                                        ARDOUR.PresentationInfo.max_order)
	assert (routes:size () == 1, "cannot add the bus")
	bus = routes:front ()

	local function insert (proc, index, what)
		assert (not proc:isnil (), "cannot create " .. what)
		assert (bus:add_processor_by_index (proc, index, nil, true) == 0, "cannot insert " .. what)
	end

	insert (ARDOUR.LuaAPI.new_luaproc (Session, "TVLM Test Source"), 0, "the test source")
	if dut == "meter" then
		insert (ARDOUR.LuaAPI.new_plugin (Session, "Tarvelo Meter", ARDOUR.PluginType.LXVST, ""), 1, "Tarvelo Meter")
	else
		local gain = ARDOUR.LuaAPI.new_luaproc (Session, "ACE Amplifier")
		insert (gain, 1, "the control gain")
		ARDOUR.LuaAPI.set_processor_param (gain, 0, -6)
	end
	insert (ARDOUR.LuaAPI.new_luaproc (Session, "TVLM Test Checker"), 2, "the checker")
end
print (string.format ("TVLM-ENGINE %d %d", Session:nominal_sample_rate (), Session:get_block_size ()))

local meter, checker
local i = 0
while true do
	local proc = bus:nth_processor (i)
	if proc:isnil () then break end
	print (string.format ("TVLM-CHAIN %d %s %s", i, proc:display_name (), proc:active () and "active" or "inactive"))
	if proc:display_name () == "Tarvelo Meter" then meter = proc end
	if proc:display_name () == "TVLM Test Checker" then checker = proc end
	i = i + 1
end
assert (checker, "no checker in the chain")

if meter then
	-- The parameters as Ardour reads them from the plug-in: name and current value.
	local plugin = meter:to_insert ():plugin (0)
	for p = 0, plugin:parameter_count () - 1 do
		print (string.format ("TVLM-PARAM %d %g %s", p,
		                      ARDOUR.LuaAPI.get_plugin_insert_param (meter:to_insert (), p, true), plugin:parameter_label (p)))
	end
	-- Ardour's own parameter changes must not reach the meter: with calibration on ("L") the
	-- audio would be replaced by noise. A reloaded session sends the saved values again.
	if mode == "create" then
		for p = 0, plugin:parameter_count () - 1 do
			ARDOUR.LuaAPI.set_processor_param (meter, p, 1.0)
		end
	end
end

local shmem = checker:to_insert ():plugin (0):to_luaproc ():shmem ()
local result = shmem:to_int (0):array ()
local values = shmem:to_float (4):array ()
local wanted = math.floor (seconds * rate)
local waited = 0
while result[1] < wanted and waited < seconds + 30 do
	ARDOUR.LuaAPI.usleep (100000)
	waited = waited + 0.1
end

print (string.format ("TVLM-RESULT frames=%d differing=%d first=%d channel=%d expected=%.9g got=%.9g",
                      result[1], result[2], result[3], result[4], values[1], values[2]))
if meter then
	assert (Session:save_state ("", false, false, false, false, false) == 0, "cannot save the session")
end
close_session ()
