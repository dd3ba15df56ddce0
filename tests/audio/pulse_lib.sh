# What every script of the real sound path shares, sourced with the script's arguments: the
# player from the first, the private run of tests/e2e/lib.sh (a server of the run's own, reachable
# only through its socket in the run's folder, so nothing of the user's session or of another run
# is touched; the clean-up ends it) and its folder $work.
player=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/lib.sh"
work=$E2E_ROOT

# A stereo 44.1 kHz sine at half scale: pulse_tone FILE SECONDS HZ.
pulse_tone() {
  sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine "$3" vol 0.5
}

# Runs a command with the sink's monitor recorded into a file: pulse_recorded FILE CMD....
pulse_recorded() {
  local recording=$1
  shift
  e2e_record_start "$recording"
  "$@"
  e2e_record_stop
}
