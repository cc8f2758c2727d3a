#!/usr/bin/env bash
# Keeps the platform door shut: outside platform/ (and the tests, tools and
# benchmarks, which may drive it directly) no source includes an operating-system
# header or a header of the libraries the platform layer wraps, nor <chrono>
# (the CP932 execution character set breaks it; time comes from the platform clock).
# Nor does any folder but platform/window/ include its X11 glue
# (platform/window/x11/). Prints each offending line and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folders that may include them; every other folder with sources is checked.
allowed='^(platform|tests|tools|bench|build[^/]*|cmake|scripts|docs)$'
# System headers (POSIX and Linux) and the wrapped libraries' headers.
forbidden='unistd\.h|pthread\.h|sys/|dirent\.h|dlfcn\.h|signal\.h|fcntl\.h|termios\.h|poll\.h|sched\.h|semaphore\.h|spawn\.h|pwd\.h|grp\.h|syslog\.h|netdb\.h|netinet/|arpa/|linux/|langinfo\.h|glob\.h|fnmatch\.h|wordexp\.h|ucontext\.h|execinfo\.h|link\.h|mntent\.h|utime\.h|iconv\.h|SDL[^ >"]*\.h|SDL2/|ft2build\.h|freetype/|fontconfig/|fluidsynth|vorbis/|ogg/|imgui|X11/|chrono'

folders=()
for dir in */; do
  dir=${dir%/}
  [[ $dir =~ $allowed ]] && continue
  folders+=("$dir")
done

status=0
if [ ${#folders[@]} -gt 0 ]; then
  if grep -rnE --include='*.cpp' --include='*.c' --include='*.h' --include='*.hpp' \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" "${folders[@]}"; then
    echo "check_includes: the lines above belong in platform/ (give the platform layer the call)" >&2
    status=1
  fi
fi
# The X11 glue (platform/window/x11/) is the window layer's own: the rest of
# the platform and the game reach it through the window layer's headers.
glue='^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/window/x11/'
if grep -rnE --include='*.cpp' --include='*.c' --include='*.h' --include='*.hpp' "$glue" platform "${folders[@]}" |
    grep -v '^platform/window/'; then
  echo "check_includes: the lines above reach platform/window/x11/ past the window layer (give platform/window/ a header for it)" >&2
  status=1
fi
exit $status
