# The committed report (tools/levelgen/report) is what `levelgen --report` writes for the committed
# levels: a change of the levels, the grader or the curve brings the report along.
execute_process(COMMAND ${LEVELGEN} --report ${DATA} --svg ${OUT}/curve.svg
                OUTPUT_FILE ${OUT}/levels.txt RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "levelgen --report failed (${status})")
endif()
foreach(file levels.txt curve.svg)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${REPORT}/${file} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${REPORT}/${file} is not what levelgen --report writes now (${OUT}/${file}): "
                        "write it again, as tools/levelgen/README.md says")
  endif()
endforeach()
