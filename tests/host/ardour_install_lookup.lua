-- Headless: does Ardour's plug-in manager offer Tarvelo Meter, and from which file? Filled in by
-- ardour_install_test.py: @SESSION_DIR@.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy audio backend")
backend:set_device_name ("Silence")
assert (create_session ("@SESSION_DIR@", "tvlm", 48000), "cannot create the session")
local info = ARDOUR.LuaAPI.new_plugin_info ("Tarvelo Meter", ARDOUR.PluginType.LXVST)
if info:isnil () then
	print ("TVLM-FOUND none")
else
	print ("TVLM-FOUND " .. info.path)
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Tarvelo Meter", ARDOUR.PluginType.LXVST, "")
	print ("TVLM-LOADED " .. tostring (not plugin:isnil ()))
end
close_session ()
