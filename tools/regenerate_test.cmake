# Regenerates the library with the default seed into OUT and compares each of
# its FILES with the shipped one in DATA.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} generate ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generate failed: ${result}")
endif()
list(LENGTH FILES count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "FILES names ${count} files, not the library's 6")
endif()
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/${name} ${OUT}/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs from the one generated with the default seed")
  endif()
endforeach()
