# Plays a scenario once for each clock, all on one data directory, as launches of the game on one
# machine; fails unless every launch passes:
#   cmake -DCOMMAND="prog;--scenario;FILE" -DDATA_DIR=dir "-DCLOCKS=t1;t2" -P check_launches.cmake
file(REMOVE_RECURSE ${DATA_DIR})
foreach(clock ${CLOCKS})
  execute_process(COMMAND ${COMMAND} --data-dir ${DATA_DIR} --clock ${clock}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("launch at ${clock}: ${out}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "launch at ${clock}: exit status ${code}\n${err}")
  endif()
endforeach()
