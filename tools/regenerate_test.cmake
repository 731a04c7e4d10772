# Regenerates the library with the default seed into OUT and compares every
# file with the shipped one in DATA.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} generate ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generate failed: ${result}")
endif()
foreach(name usor mediu greu usorv mediuv greuv)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/${name}.in ${OUT}/${name}.in
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}.in differs from the one generated with the default seed")
  endif()
endforeach()
