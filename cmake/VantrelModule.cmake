# vantrel_module(NAME [DEPS targets...] [SOURCE_BATCH n] [FAST files...])
# A static library from <NAME>/Sources/<NAME>/*.cpp, included as <NAME/Header.h>.
# SOURCE_BATCH compiles n files to a unit in place of VANTREL_SOURCE_BATCH (when that is not 1).
# FAST files (relative to Sources/<NAME>) compile on their own with -O3: an option given to a file inside
# a unit never reaches the compiler.
function(vantrel_module name)
  cmake_parse_arguments(ARG "" "SOURCE_BATCH" "DEPS;FAST" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/Sources/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/Sources/${name}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/Sources/${name}/*.qrc)
  set(cpps ${sources})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  set(fast "")
  foreach(file IN LISTS ARG_FAST)
    list(APPEND fast ${CMAKE_CURRENT_SOURCE_DIR}/Sources/${name}/${file})
  endforeach()
  if(fast)
    list(REMOVE_ITEM cpps ${fast})
    set_source_files_properties(${fast} PROPERTIES COMPILE_OPTIONS "-O3")
  endif()
  set(batch ${VANTREL_SOURCE_BATCH})
  if(ARG_SOURCE_BATCH AND batch GREATER 1)
    set(batch ${ARG_SOURCE_BATCH})
  endif()
  vantrel_unity_sources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/Sources "${cpps}" ${batch} units)
  if(NOT units STREQUAL cpps)
    set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  add_library(${name} STATIC ${units} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-restrict -Wno-subobject-linkage)
  vantrel_pch_kind(${name} "${ARG_DEPS}" kind)
  vantrel_use_pch(${name} ${kind})
endfunction()

# vantrel_tests(NAME [LABELS labels...] [DEPS targets...] [SOURCES files...] [UNITY_BATCH n])
# One GoogleTest executable per module from <module>/Tests/*.cpp (or the SOURCES given), labelled by module.
# UNITY_BATCH compiles n files to a unit in place of VANTREL_UNITY_BATCH (when that is not 1).
# Test suites named X11_* need a display and Sound_* a sound server (and a display); they get the labels
# x11 and sound and run on the displays and servers that the test command starts: each takes one of them (a
# slot of the resource "display", VANTREL_DISPLAY_SLOT), as the tests on one display share its pointer, its
# focus and its stacking order, and those on one server hear each other. The test program takes the display
# ctest gives it (VantrelTestMain).
# The other tests compute, and each takes a slot of the resource "cores" (VANTREL_COMPUTE_SLOT): the test
# command gives ctest as many slots as it has cores and a job more for each display, so the display's tests,
# which mostly wait on timers and the server, run beside as many computing tests as there are cores. Plain
# ctest, given no resource file, ignores the slots.
set(VANTREL_COMPUTE_SLOT "cores:1")
set(VANTREL_TEST_DISPLAYS 2 CACHE STRING "How many private displays the test command runs the display's tests on")
set(VANTREL_DISPLAY_SLOT "display:1")
# Tests that time what they see or hear take every display, so no other display's test shares their moment:
# a tone against a flash, the sink against the clock and a voice against the camera's time code (to a few
# milliseconds); each frame's time, a click's server time, the camera movie against the screen movie's clock
# and the HUD's flight step held up by the server; pictures lost against the rate, which a neighbour's load
# would add to; and the busy takes, whose busy loops would starve a neighbour (and which count what they lose).
# The others, each display with a sound server of its own, share: a take held to its length holds it however
# busy the machine is.
set(VANTREL_DISPLAY_ALONE "${VANTREL_TEST_DISPLAYS},display:1")
set(VANTREL_DISPLAY_ALONE_TESTS
    Sound_Recorder.AToneAndAFlashAtOneInstantLandTogetherOnBothSoundTracks
    Sound_PlayerSound.TheSinkHearsTheBedAtTheClock
    Sound_CameraTakeRecorder.TheVoiceBesideACameraTakeKeepsToTheCamerasTimeCode
    X11_OwnWindows.EachFrameIsTimedByWhenItsPictureCameNotWhenItWasRead
    X11_OwnWindows.FilmsOurWindowsAtMostOneFrameEachHundredTwentiethOfASecond
    X11_FrameLog.* X11_WebcamRecorder.* X11_BusyTake.*
    X11_Recorder.PicturesLostWhileTheGrabberWasHeldAreCounted
    X11_RecordingHUD.AFlightStepHeldUpByTheServerPlacesTheBarWhenItCanShow)
foreach(kind X11 Sound)
  set(alone ${VANTREL_DISPLAY_ALONE_TESTS})
  list(FILTER alone INCLUDE REGEX "^${kind}_")
  string(REPLACE ";" ":" VANTREL_DISPLAY_ALONE_${kind} "${alone}")
endforeach()
# The display's tests are the longest chains of the test command: they start first, also in a fresh build
# folder that has no record of the tests' times yet. Those that take every display go before the others, one
# after another beside the computing tests, rather than last with the cores left idle.
set(VANTREL_DISPLAY_COST 100)
set(VANTREL_DISPLAY_ALONE_COST 200)
function(vantrel_tests name)
  cmake_parse_arguments(ARG "" "UNITY_BATCH" "LABELS;DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp)
  endif()
  # The files stay listed for editors; the units that include them are what is compiled.
  set(batch ${VANTREL_UNITY_BATCH})
  if(ARG_UNITY_BATCH AND batch GREATER 1)
    set(batch ${ARG_UNITY_BATCH})
  endif()
  vantrel_unity_sources(${name} ${CMAKE_CURRENT_SOURCE_DIR}/Tests "${sources}" ${batch} units)
  if(NOT units STREQUAL sources)
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  add_executable(${name} ${units} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} VantrelTestMain GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Tests)
  # Test files declare no Q_OBJECT classes: moc would scan them and compile an empty file against the
  # precompiled header, about a second for each program.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  vantrel_use_pch(${name} tests)
  # A file included into a unit is no longer the main file, which makes GCC warn of every template holding a
  # type of the file's anonymous namespace.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage ${VANTREL_TEST_OPTIMIZATION})
  # Discovery cannot pass a list of labels, so each test carries one label joined with ":"; ctest's -L takes a
  # regular expression, so "-L x11" and "-L FoundationKit" both find "FoundationKit:x11".
  string(REPLACE ";" ":" labels "${ARG_LABELS}")
  # Offscreen by default; the x11 and sound tests get the display and server from the test command.
  gtest_discover_tests(${name}
    TEST_FILTER "-X11_*:Sound_*:AfterGroup_*"
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RESOURCE_GROUPS "${VANTREL_COMPUTE_SLOT}"
    DISCOVERY_TIMEOUT 60)
  foreach(kind X11 Sound)
    string(TOLOWER ${kind} prefix)
    if(kind STREQUAL "X11")
      set(kind_labels "${labels}:x11")
    else()
      set(kind_labels "${labels}:sound:x11")
    endif()
    gtest_discover_tests(${name}
      TEST_FILTER "${kind}_*-${VANTREL_DISPLAY_ALONE_${kind}}"
      TEST_PREFIX "${prefix}:"
      PROPERTIES LABELS "${kind_labels}" ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_GROUPS "${VANTREL_DISPLAY_SLOT}"
                 COST ${VANTREL_DISPLAY_COST}
      DISCOVERY_TIMEOUT 60)
    gtest_discover_tests(${name}
      TEST_FILTER "${VANTREL_DISPLAY_ALONE_${kind}}"
      TEST_PREFIX "${prefix}:"
      PROPERTIES LABELS "${kind_labels}" ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_GROUPS "${VANTREL_DISPLAY_ALONE}"
                 COST ${VANTREL_DISPLAY_ALONE_COST}
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# vantrel_test_path(TARGET NAME PATH)
# Gives a test program a path as the macro NAME (a const char*). The macro holds the path relative to the program's
# own folder, made absolute when the program asks for it, so its compile lines name no folder of this checkout and the
# compiler cache serves a checkout in another folder.
function(vantrel_test_path target name path)
  target_compile_definitions(${target} PRIVATE
    "${name}=TestSupport::besideProgram(\"$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>\")")
endfunction()
