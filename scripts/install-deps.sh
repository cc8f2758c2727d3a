#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again; runs as root or through sudo.
set -euo pipefail

packages=(
  # build
  build-essential
  cmake
  ninja-build
  ccache
  pkg-config
  # tests and benchmarks
  libgtest-dev
  # XTest: whole-program tests type into the game through an X server of their own;
  # its RECORD extension counts the game's X requests (bench/x_requests.sh)
  libxtst-dev
  # XFixes: whole-program tests see whether the mouse cursor shows over the game
  libxfixes-dev
  # the fuzz build (scripts/fuzz.sh): clang with libFuzzer and its sanitizers
  clang-14
  libclang-rt-14-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
  # the dialogs' memory benchmark (bench/dialog_memory.sh): peak memory and
  # keys sent through the X server
  time
  xdotool
  # whole-program tests on a desktop with a window manager (frames, focus by
  # click or by the pointer, the work area), each started by the test on its
  # own X server: the kinds a player may run, with the extended hints
  # (openbox, fluxbox, icewm; awesome without a work area; fvwm3, which shows
  # a new window a few pixels off the place asked; pekwm, which sizes windows
  # its own way and takes moves as its frame's), without
  # them (twm), and a tiling one that borders the window itself (bspwm)
  openbox
  fluxbox
  awesome
  icewm
  twm
  fvwm3
  pekwm
  bspwm
  # Mesa's OpenGL and OpenGL ES drawn in software (libSDL2's dependencies
  # bring them too): whole-program tests play the game on SDL's OpenGL
  # renderers (SDL_RENDER_DRIVER=opengl, opengles2) on their own X servers
  libgl1-mesa-dri
  libglx-mesa0
  libegl-mesa0
  # a desktop of several monitors joined into one (Xinerama) for the window
  # place tests: Xephyr with a screen for each, nested in an Xvfb of its own
  xserver-xephyr
  # ... and two that show a normal window otherwise than a dialog: one for
  # small screens that shows it full screen (matchbox), a tiling one that
  # tiles it beside the others (spectrwm): the game's dialogs float on both
  matchbox-window-manager
  spectrwm
  # libraries of the game
  libboost-dev
  # input (keys and joysticks)
  libsdl2-dev
  # sound and music
  libfluidsynth-dev
  fluid-soundfont-gm
  libvorbis-dev
  # video (SDL2 is listed above; pixman only for the video benchmark)
  libpixman-1-dev
  # text of the video layer
  libfreetype-dev
  libfontconfig-dev
  fonts-ipafont-gothic
  # the drawn dialogs' face for the Shift-JIS characters the IPA faces lack (∑)
  fonts-dejavu-core
  # window and dialog layers (dialogs drawn with Dear ImGui; Xlib for the
  # display connection's errors)
  libimgui-dev
  libx11-dev
  # the monitors the X server joins into one desktop (Xinerama), which SDL
  # does not tell where the server has no RandR outputs for them
  libxinerama-dev
  # the display probe's own connection reads the X authority file
  libxau-dev
  # V in the replay list opens the replay folder through xdg-open
  xdg-utils
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Another package run may hold the package system's locks: on a fresh
# machine the upgrades that run by themselves at boot do, for minutes. apt
# gives up at once (exit 100, "Could not get lock ..."); wait for the lock
# instead, saying so, for at most INSTALL_DEPS_LOCK_WAIT seconds (10 minutes).
lock_wait=${INSTALL_DEPS_LOCK_WAIT:-600}
apt_get() {
  local deadline=$((SECONDS + lock_wait)) err status
  err=$(mktemp)
  while :; do
    status=0
    $SUDO apt-get "$@" 2>"$err" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock\|Unable to acquire the dpkg\|Unable to lock' "$err"; then
      cat "$err" >&2
      rm -f "$err"
      return "$status"
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cat "$err" >&2
      echo "install-deps: another package run still holds the lock after ${lock_wait} s; giving up" >&2
      rm -f "$err"
      return "$status"
    fi
    echo "install-deps: another package run holds the lock ($(grep -m1 -o 'held by process [0-9]* ([^)]*)' "$err" || echo 'apt or dpkg')); waiting (at most $((deadline - SECONDS)) s more)" >&2
    sleep 5
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
echo "install-deps: ${#packages[@]} packages present"
