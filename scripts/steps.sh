# Shared by the set-up scripts (sourced, not run): a step that fails says what it was doing, shows the tool's own
# message and says what to do, then ends the set-up with the tool's exit code.
#
#   source "$here/steps.sh"
#   step "Fetching node-llama-cpp@3.21.1" "$network_remedy" npm pack node-llama-cpp@3.21.1
#   step --show "Building llama.cpp" "see the compiler's message above" cmake --build ...
#   fail "Checking the package" "expected checksum X, got Y" "remove the cache folder and run again"
#
# A step's output is kept back and shown only when it fails; with --show it goes to the terminal as it comes
# (long builds), and the failure then points at it.

network_remedy="the first run fetches from Debian's packages and npm: check that this computer is online (and any \
proxy: npm reads HTTPS_PROXY and its own 'npm config get proxy'), then run the same command again; later runs need \
no network"

# fail <what was being done> <what went wrong> <what to do>
fail() {
  {
    echo "error: $1 failed: $2"
    echo "what to do: $3"
  } >&2
  exit 1
}

# step [--show] <what it does> <what to do if it fails> <command...>
step() {
  local show=0
  if [ "$1" = "--show" ]; then
    show=1
    shift
  fi
  local doing="$1" remedy="$2"
  shift 2
  echo "$doing"
  local log="" status=0
  if [ "$show" = 1 ]; then
    "$@" || status=$?
  else
    log="$(mktemp)"
    "$@" >"$log" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    {
      echo "error: $doing failed: $1 exited with code $status"
      if [ -n "$log" ]; then
        if [ -s "$log" ]; then
          echo "its message:"
          sed 's/^/  /' "$log"
        else
          echo "it printed nothing"
        fi
      else
        echo "its message is above"
      fi
      echo "what to do: $remedy"
    } >&2
    [ -z "$log" ] || rm -f "$log"
    exit "$status"
  fi
  [ -z "$log" ] || rm -f "$log"
}
