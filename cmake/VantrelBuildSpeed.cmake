# What keeps a cold build short: less debug information, a fast linker, precompiled headers shared by
# every target of a kind, and test programs compiled a few files at a time.

# Line tables and function names are what backtraces and profiles need; full -g makes every object several
# times larger and slower to write.
option(VANTREL_FULL_DEBUG_INFO "Full debug information (-g) in place of line tables (-g1)" OFF)
if(NOT VANTREL_FULL_DEBUG_INFO)
  foreach(config RELWITHDEBINFO DEBUG)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
endif()
# The debug information of each object goes to a .dwo file beside it, where gdb and llvm-symbolizer find it;
# the links then copy little of it (the editor's test program links in under 1 s, not 7 s, on two cores).
option(VANTREL_SPLIT_DWARF "Debug information in .dwo files beside the objects, not in the linked programs" ON)
if(VANTREL_SPLIT_DWARF)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
endif()

# ctest lists a test program's tests, once after each build of it, rather than its link, which would run the
# program three times more.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

find_program(VANTREL_MOLD mold)
find_program(VANTREL_LLD ld.lld)
if(VANTREL_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(VANTREL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Compiles at once as memory holds, not only as cores allow: the editor's test units take up to 5.1 GB each and
# its library's up to 3.2 GB, and seventeen of them at once (Ninja's default on fifteen cores) outgrow 24 GB, where
# the machine thrashes for an hour or kills the compiler. Each kind of compile may take half the memory, less
# 2 GB for the rest of the machine; Ninja's -j still sets how many run at once in all.
cmake_host_system_information(RESULT vantrel_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
foreach(limit_file /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes)
  if(EXISTS ${limit_file})
    file(READ ${limit_file} limit)
    string(STRIP "${limit}" limit)
    # Bytes, or "max"; a number too long for CMake's arithmetic is no limit either.
    string(LENGTH "${limit}" digits)
    if(limit MATCHES "^[0-9]+$" AND digits LESS 16)
      math(EXPR limit_mb "${limit} / 1048576")
      if(limit_mb LESS vantrel_memory_mb)
        set(vantrel_memory_mb ${limit_mb})
      endif()
    endif()
  endif()
endforeach()
set(VANTREL_BUILD_MEMORY_MB ${vantrel_memory_mb} CACHE STRING "Memory the build may plan for, in MB")
# vantrel_compile_pool(OUT GB): the pool for compiles of about GB each.
function(vantrel_compile_pool out gb)
  math(EXPR depth "(${VANTREL_BUILD_MEMORY_MB} - 2048) / (2048 * ${gb})")
  if(depth LESS 1)
    set(depth 1)
  endif()
  set(pool vantrel_compile_${gb}gb)
  get_property(pools GLOBAL PROPERTY JOB_POOLS)
  if(NOT "${pool}=${depth}" IN_LIST pools)
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS ${pool}=${depth})
  endif()
  set(${out} ${pool} PARENT_SCOPE)
endfunction()
# vantrel_large_units(TARGET GB): the target's units take about GB each (most take under 1 GB).
function(vantrel_large_units target gb)
  vantrel_compile_pool(pool ${gb})
  set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE ${pool})
endfunction()
vantrel_compile_pool(CMAKE_JOB_POOL_COMPILE 1)
# The linker runs threads of its own; two links at once keep the cores busy.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vantrel_link=2)
set(CMAKE_JOB_POOL_LINK vantrel_link)

# A precompiled header is used only where the macros it was made with are defined the same way. pulse's
# flags define _REENTRANT for some targets and the system headers test it, so every target defines it.
add_compile_definitions(_REENTRANT)

option(VANTREL_PRECOMPILED_HEADERS "Precompiled headers for the standard, Qt and test headers" ON)
set(VANTREL_UNITY_BATCH 6 CACHE STRING "Test files compiled together in one unit")
set(VANTREL_SOURCE_BATCH 6 CACHE STRING "A module's source files compiled together in one unit")
# Test programs spend their build in the optimiser (large state trees compared and printed many times over)
# and their run in the modules, which keep the build type's optimisation.
set(VANTREL_TEST_OPTIMIZATION "-Og" CACHE STRING "Optimisation of the test programs' own files (empty: the build type's)")

# The headers most files include. Angle brackets only: the generated header then reads the same in every
# checkout, so the compiler cache serves the precompiled header made in another folder.
set(vantrel_pch_core
  <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <cstdlib> <cstring> <deque>
  <exception> <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <set> <string>
  <string_view> <thread> <unordered_map> <utility> <variant> <vector>
  <QCoreApplication> <QDir> <QObject> <QPointer> <QString> <QThread> <QTimer>)
set(vantrel_pch_gui ${vantrel_pch_core}
  <QAbstractButton> <QColor> <QFontMetricsF> <QHBoxLayout> <QImage>
  <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QRectF> <QScreen>
  <QVBoxLayout> <QWidget>)
# Test files are compiled a batch at a time, so a file's `using namespace` reaches the files after it; the
# application headers come first here, before any of them, as their names would otherwise meet ours.
set(vantrel_pch_tests ${vantrel_pch_gui} <QApplication> <gtest/gtest.h> <gmock/gmock.h>)

# One target per kind makes the header once; the others reuse it. The compiler takes a precompiled header
# only where every macro defined on the command line that made it is defined the same way, so each kind
# defines just what all of its users define: Qt Core alone, Qt Gui, and the test programs' Qt Widgets and
# GoogleTest (not Qt Test, whose macros name each program's own folder).
if(VANTREL_PRECOMPILED_HEADERS)
  set(pch_source ${CMAKE_CURRENT_LIST_DIR}/VantrelPch.cpp)
  add_library(VantrelPchCore OBJECT ${pch_source})
  target_link_libraries(VantrelPchCore PRIVATE Qt6::Core)
  target_precompile_headers(VantrelPchCore PRIVATE ${vantrel_pch_core})

  add_library(VantrelPchGui OBJECT ${pch_source})
  target_link_libraries(VantrelPchGui PRIVATE Qt6::Gui)
  target_include_directories(VantrelPchGui SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(VantrelPchGui PRIVATE ${vantrel_pch_gui})

  add_library(VantrelPchTests OBJECT ${pch_source})
  target_link_libraries(VantrelPchTests PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
  target_precompile_headers(VantrelPchTests PRIVATE ${vantrel_pch_tests})
  # Its users compile with the tests' optimisation, and a precompiled header serves only the same level.
  target_compile_options(VantrelPchTests PRIVATE ${VANTREL_TEST_OPTIMIZATION})
  set_target_properties(VantrelPchCore VantrelPchGui VantrelPchTests PROPERTIES AUTOMOC OFF)
endif()

# Which kind of precompiled header a target can use: "tests" for test programs, "gui" when it links Qt Gui
# (directly or through a module that does), else "core".
function(vantrel_pch_kind target deps out)
  set(kind core)
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^Qt6::(Gui|Widgets|Svg|Test)$")
      set(kind gui)
    elseif(TARGET ${dep})
      get_property(dep_kind GLOBAL PROPERTY VANTREL_PCH_KIND_${dep})
      if(dep_kind STREQUAL "gui")
        set(kind gui)
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VANTREL_PCH_KIND_${target} ${kind})
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# vantrel_use_pch(TARGET KIND): KIND core, gui or tests.
function(vantrel_use_pch target kind)
  if(NOT VANTREL_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "tests")
    target_precompile_headers(${target} REUSE_FROM VantrelPchTests)
  elseif(kind STREQUAL "gui")
    target_precompile_headers(${target} REUSE_FROM VantrelPchGui)
  else()
    target_precompile_headers(${target} REUSE_FROM VantrelPchCore)
  endif()
endfunction()

# Compiles a target's files `size` at a time: each batch is one unit that includes the files by name
# (relative to `dir`, which is on the include path), so the unit reads the same in every checkout and the
# compiler cache serves it across folders.
function(vantrel_unity_sources target dir sources size out)
  list(LENGTH sources count)
  if(count LESS 2 OR size LESS 2)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  list(SORT sources)
  set(units "")
  set(batch "")
  set(index 0)
  set(body "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${dir} ${source})
    string(APPEND body "#include \"${name}\"\n")
    list(APPEND batch ${source})
    list(LENGTH batch in_batch)
    if(in_batch EQUAL size)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unit_${index}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${body}" @ONLY)
      list(APPEND units ${unit})
      math(EXPR index "${index} + 1")
      set(batch "")
      set(body "")
    endif()
  endforeach()
  if(batch)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unit_${index}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${body}" @ONLY)
    list(APPEND units ${unit})
  endif()
  set(${out} ${units} PARENT_SCOPE)
endfunction()
