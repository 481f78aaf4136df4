ardour {
	["type"]    = "dsp",
	name        = "TVLM Test Checker",
	category    = "Utility",
	license     = "MIT",
	author      = "Tarvelo Audio Engineering",
	description = [[Checks that the signal of "TVLM Test Source" arrives unchanged, sample for sample.
Locks onto the source's phase at its first sample; passes the audio on. Results in shared memory,
32-bit words: 0 frames checked, 1 samples that differ, 2 first differing frame (-1: none),
3 its channel (0 left, 1 right); as floats, 4 expected and 5 received value there.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	self:shmem ():allocate (8)
	self:shmem ():clear ()
	local result = self:shmem ():to_int (0):array ()
	result[3] = -1
end

local function expected_right (phase)
	if phase % 4096 < 6 then
		return (phase // 4096) % 2 == 0 and 1.0 or -1.0
	end
	return (((phase * 2654435761) % 4294967296) // 65536 - 32768) / 32768
end

local phase = nil
local frames = 0
local differing = 0

function dsp_run (ins, outs, n_samples)
	local left = ins[1]:array ()
	local right = ins[2]:array ()
	local result = self:shmem ():to_int (0):array ()
	local values = self:shmem ():to_float (4):array ()
	for i = 1, n_samples do
		if phase == nil then
			phase = math.floor (left[i] * 32768 + 32768 + 0.5) % 65536
		end
		-- No tables per sample: the real-time allocator of a DSP script is small.
		local want_left = (phase - 32768) / 32768
		local want_right = expected_right (phase)
		if left[i] ~= want_left or right[i] ~= want_right then
			if differing == 0 then
				local c = left[i] ~= want_left and 0 or 1
				result[3] = frames
				result[4] = c
				values[1] = c == 0 and want_left or want_right
				values[2] = c == 0 and left[i] or right[i]
			end
			differing = differing + (left[i] ~= want_left and 1 or 0) + (right[i] ~= want_right and 1 or 0)
		end
		phase = (phase + 1) % 65536
		frames = frames + 1
	end
	result[1] = frames
	result[2] = differing
	for c = 1, 2 do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
	end
end
