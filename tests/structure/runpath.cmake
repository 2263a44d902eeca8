# The program and its module load libraries only from where they belong: no RUNPATH or RPATH entry that is empty
# or relative (the loader reads an empty entry as the current folder).
# Run: cmake "-DPROGRAM=<file>[;<file>...]" -P runpath.cmake
foreach(file ${PROGRAM})
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "readelf cannot read ${file}")
  endif()
  string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" paths "${dynamic}")
  foreach(path ${paths})
    string(REGEX REPLACE ".*\\[([^]]*)\\].*" "\\1" entries "${path}")
    # ":" separates the entries; an empty one shows as two separators in a row or one at either end
    if(entries STREQUAL "" OR entries MATCHES "(^:|::|:$)")
      message(FATAL_ERROR "${file} has an empty run path entry: ${path}")
    endif()
    string(REPLACE ":" ";" entries "${entries}")
    foreach(entry ${entries})
      if(NOT entry MATCHES "^(/|\\$ORIGIN)")
        message(FATAL_ERROR "${file} has a relative run path entry: ${entry}")
      endif()
    endforeach()
  endforeach()
  message(STATUS "${file}: no empty or relative run path entry")
endforeach()
