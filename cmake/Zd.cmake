# Project-wide helpers.

set(ZD_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# The test programs' own code compiles in half the time at -O1 and runs no slower to speak
# of: the code under test is compiled as the product's.
set(ZD_TEST_OPTIMIZE $<$<NOT:$<CONFIG:Debug>>:-O1>)

# zd_add_library(NAME [LIBS libs...])
# A library made of every .cpp/.h below the current folder (sub-folders included, except
# those with a CMakeLists.txt of their own: another target), so that adding a file needs
# no edit here.
function(zd_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE own LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(f ${own})
    get_filename_component(dir ${f} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZD_WARNINGS})
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zd_add_tests(LIBS libs... [WINDOWS ALL | WINDOWS test_a test_b...] [PARTS test_a n...])
# One test program per tests/<subsystem>/test_*.cpp in the current folder. The programs
# named after WINDOWS (ALL: every program of the folder) also run a second time, labelled
# "wm", each on a desktop of its own with a window manager (scripts/with-desktop), so that
# programs run side by side never take the focus from one another.
# A program named after PARTS with a number runs as that many ctest entries, each with a
# share of its rows (scripts/test-part): a long program no longer holds up the end of
# the suite. They start first.
# A test program's bound. The longest programs need about nine minutes on a machine busy
# with other builds and suites, so the bound leaves room for three times that much load.
set(ZD_TEST_TIMEOUT 1800)

# zd_add_test_entry(name parts OFFSCREEN|DESKTOP command... program): one ctest entry
# running the program, or one per part; DESKTOP: the command puts it on a desktop of its own.
# A text built with the wrong number of arguments fails whichever program prints it.
function(zd_add_test_entry name parts where)
  set(command ${ARGN})
  set(props TIMEOUT ${ZD_TEST_TIMEOUT} FAIL_REGULAR_EXPRESSION "QString::arg: ")
  if(where STREQUAL "DESKTOP")
    # 77: no virtual X server or window manager installed here.
    list(APPEND props LABELS wm SKIP_RETURN_CODE 77)
  else()
    list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(parts GREATER 1)
    foreach(k RANGE 1 ${parts})
      list(GET command -1 program)
      list(REMOVE_AT command -1)
      add_test(NAME ${name}_part${k}of${parts}
               COMMAND ${command} ${PROJECT_SOURCE_DIR}/scripts/test-part ${k} ${parts} ${program})
      list(APPEND command ${program})
      set_tests_properties(${name}_part${k}of${parts} PROPERTIES ${props} COST 1000)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ${props})
  endif()
endfunction()

function(zd_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;WINDOWS;PARTS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(sub ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    set(target ${sub}_${base})
    add_executable(${target} ${t})
    target_compile_options(${target} PRIVATE ${ZD_WARNINGS} ${ZD_TEST_OPTIMIZE})
    target_link_libraries(${target} PRIVATE zdtestsupport ${ARG_LIBS} Qt6::Test)
    set(parts 1)
    list(FIND ARG_PARTS ${base} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET ARG_PARTS ${at} parts)
    endif()
    zd_add_test_entry(${target} ${parts} OFFSCREEN $<TARGET_FILE:${target}>)
    if(ARG_WINDOWS STREQUAL "ALL" OR base IN_LIST ARG_WINDOWS)
      zd_add_test_entry(${target}_wm ${parts} DESKTOP ${PROJECT_SOURCE_DIR}/scripts/with-desktop
                        $<TARGET_FILE:${target}>)
    endif()
  endforeach()
endfunction()
