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
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
echo "install-deps: ${#packages[@]} packages present"
