# Installs velmora's C++ package from BUILD_DIR into a scratch prefix, then
# configures, builds and runs the consumer project in CONSUMER_DIR against it.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGV}")
  endif()
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component native --prefix "${prefix}")
foreach(file velmoraConfig.cmake velmoraConfigVersion.cmake velmora/offset3.hpp
             velmora/packs/initial.hpp)
  file(GLOB_RECURSE found "${prefix}/*/${file}")
  if(NOT found)
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" -G "${CMAKE_GENERATOR}"
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
run("${WORK_DIR}/build/consumer")
