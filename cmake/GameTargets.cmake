# Shared flags and the one-static-library-per-folder rule.

# The program's texts are Shift-JIS bytes at run time (sources stay UTF-8);
# replays must reproduce bit for bit, so no fused multiply-add contraction.
set(GAME_COMPILE_OPTIONS
  -fexec-charset=CP932
  -ffp-contract=off
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# The fuzz build (clang with libFuzzer): clang takes UTF-8 only as its execution
# character set, so the program's own literal texts stay UTF-8 there. No loader
# depends on them; a comparison with a Japanese literal only takes another branch.
option(GAME_FUZZ "Build every library for libFuzzer (clang) and the fuzz programs" OFF)
if(GAME_FUZZ)
  list(REMOVE_ITEM GAME_COMPILE_OPTIONS -fexec-charset=CP932)
  # clang has other warnings than GCC and does not know some the sources switch off.
  set(GAME_WERROR OFF CACHE BOOL "" FORCE)
endif()
# The product's own libraries build without warnings: any warning fails their build.
# Tests, tools' programs and outside code keep warnings as warnings.
option(GAME_WERROR "Treat warnings as errors in the product libraries" ON)
set(GAME_SANITIZE_OPTIONS -fsanitize=address,undefined -fno-omit-frame-pointer
  -fno-sanitize-recover=undefined)
set(GAME_TSAN_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
if(GAME_TSAN)
  # ThreadSanitizer cannot share a program with AddressSanitizer.
  if(GAME_SANITIZE)
    message(FATAL_ERROR "GAME_TSAN and GAME_SANITIZE exclude each other")
  endif()
  set(GAME_SANITIZE ON)
  set(GAME_SANITIZE_OPTIONS ${GAME_TSAN_OPTIONS})
endif()
if(GAME_FUZZ)
  if(GAME_TSAN)
    message(FATAL_ERROR "GAME_FUZZ and GAME_TSAN exclude each other")
  endif()
  set(GAME_SANITIZE ON)
  set(GAME_SANITIZE_OPTIONS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
endif()

# game_apply_flags(<target> [PRODUCT])
# The product (its libraries and the game program) warns of unused parameters:
# it comments out the name of each one a virtual or a table of functions fixes.
# Tests, tools and fuzz programs keep that warning off for their fakes.
function(game_apply_flags target)
  cmake_parse_arguments(AF "PRODUCT" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${GAME_COMPILE_OPTIONS})
  if(AF_PRODUCT)
    target_compile_options(${target} PRIVATE -Wunused-parameter)
  endif()
  if(GAME_SANITIZE)
    target_compile_options(${target} PRIVATE ${GAME_SANITIZE_OPTIONS})
    target_link_options(${target} PRIVATE ${GAME_SANITIZE_OPTIONS})
  endif()
endfunction()

# game_library(<folder> [DEPS <libraries>...])
# Builds every .cpp below the folder into one static library named after it.
# A folder with no sources yet becomes an interface library of the same name.
set_property(GLOBAL PROPERTY GAME_LIBRARIES "")
function(game_library name)
  cmake_parse_arguments(GL "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A file named main.cpp is a program's entry, never part of the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${GL_DEPS})
    game_apply_flags(${name} PRODUCT)
    if(GAME_WERROR)
      target_compile_options(${name} PRIVATE -Werror)
    endif()
    if(GAME_SANITIZE)
      target_link_options(${name} INTERFACE ${GAME_SANITIZE_OPTIONS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  # Optional extra settings of a folder's parts (outside libraries they link).
  file(GLOB_RECURSE extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/link.cmake)
  foreach(extra ${extras})
    include(${extra})
  endforeach()
endfunction()

# Editors and clang tools look for the compile commands at the checkout's root:
# it links to those of the build folder configured last.
if(CMAKE_EXPORT_COMPILE_COMMANDS AND NOT PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
  file(CREATE_LINK ${PROJECT_BINARY_DIR}/compile_commands.json ${PROJECT_SOURCE_DIR}/compile_commands.json
    SYMBOLIC RESULT link_result)
  if(NOT link_result EQUAL 0)
    message(STATUS "compile_commands.json not linked at the root: ${link_result}")
  endif()
endif()
