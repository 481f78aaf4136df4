ardour {
	["type"]    = "dsp",
	name        = "TVLM Test Source",
	category    = "Utility",
	license     = "MIT",
	author      = "Tarvelo Audio Engineering",
	description = [[Deterministic stereo test signal for the host tests. The left channel is a ramp that
carries its own position (phase 0 to 65535 as -1 to 32767/32768), so a checker further down the
chain can lock onto it; the right channel is 16-bit hash noise of the phase with runs of six
full-scale samples. Every value is exact in single precision.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local phase = 0

function dsp_run (ins, outs, n_samples)
	local left = outs[1]:array ()
	local right = outs[2]:array ()
	for i = 1, n_samples do
		left[i] = (phase - 32768) / 32768
		local run = phase % 4096
		if run < 6 then
			right[i] = (phase // 4096) % 2 == 0 and 1.0 or -1.0
		else
			right[i] = (((phase * 2654435761) % 4294967296) // 65536 - 32768) / 32768
		end
		phase = (phase + 1) % 65536
	end
end
