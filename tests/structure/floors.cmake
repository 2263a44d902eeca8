# Each folder of the program includes only its own floor and the floors below it:
#   platform → records → look → app → teacher, kit → screens/<one>, exercises/<one> → program
# records stands on the ground: it needs no window and no frame. Screens and exercises never include one another,
# and the teacher's home and the exercise kit know nothing of each other. An exercise's test driver
# (exercises/<one>/<one>driver.cpp) stands on the test support as well. Run: cmake -DROOT=<source folder> -P floors.cmake
set(allowed_platform platform)
set(allowed_records records platform)
set(allowed_look look platform)
set(allowed_app app look records platform)
set(allowed_teacher teacher app look records platform)
set(allowed_kit kit app look records platform)
set(allowed_screens kit teacher app look records platform)
set(allowed_exercises kit app look platform)

set(faults "")
foreach(floor platform records look app teacher kit screens exercises)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${floor}/*.h ${ROOT}/${floor}/*.cpp)
  foreach(source ${sources})
    # screens/<one>/ and exercises/<one>/ may include their own folder
    string(REGEX MATCH "^[a-z0-9]+/[a-z0-9]+/" own_folder "${source}")
    file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[a-z0-9]+" included_floor "${included}")
      if(NOT included MATCHES "/")
        continue()  # a file beside it, or a generated one
      endif()
      if(own_folder AND included MATCHES "^${own_folder}")
        continue()
      endif()
      # an exercise's <name>driver.cpp is built into the test support alone, and stands on it
      if(source MATCHES "^exercises/[a-z0-9]+/[a-z0-9]+driver\\.cpp$" AND included_floor STREQUAL "support")
        continue()
      endif()
      list(FIND allowed_${floor} "${included_floor}" found)
      if(found EQUAL -1)
        list(APPEND faults "${source} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that run back up a floor:\n  ${text}")
endif()
message(STATUS "every include stays on its floor or goes down")
