# Installs velmora's C++ package into a scratch prefix, then configures, builds
# and runs the consumer project in CONSUMER_DIR against it.
#
# With SOURCE_DIR the package comes from the plain C++ route: a scratch build of
# SOURCE_DIR with VELMORA_PYTHON=OFF whose only Python is PYTHON (the system's
# python3, not the interpreter of the modules), built, tested with ctest and
# installed; the script checks that nothing in it saw pybind11 or Python's
# headers, and that its generated sources equal those of BUILD_DIR, built with
# the modules' Python. Without SOURCE_DIR it installs the component `native` of
# BUILD_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGV}")
  endif()
endfunction()

set(generator -G "${CMAKE_GENERATOR}")
if(CMAKE_MAKE_PROGRAM)
  list(APPEND generator "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
endif()

if(SOURCE_DIR)
  execute_process(COMMAND "${PYTHON}" -c "import sys; print(sys.version_info >= (3, 11))"
                  OUTPUT_VARIABLE new_enough OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT new_enough STREQUAL "True")
    message(FATAL_ERROR "${PYTHON} is not a Python 3.11 or later")
  endif()
  set(native "${WORK_DIR}/native")
  # the packs of BUILD_DIR, through an initial cache: a list does not survive run()
  string(REPLACE "," ";" packs "${PACKS}")
  file(WRITE "${WORK_DIR}/packs.cmake" "set(VELMORA_PACKS \"${packs}\" CACHE STRING \"\")\n")
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${native}" ${generator} -C "${WORK_DIR}/packs.cmake"
      -DCMAKE_BUILD_TYPE=Release -DVELMORA_PYTHON=OFF -DVELMORA_BUILD_TESTS=ON
      "-DPython_EXECUTABLE=${PYTHON}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  run("${CMAKE_COMMAND}" --build "${native}")
  # The generator gives the same tables under this Python as under the modules' one.
  file(GLOB_RECURSE generated RELATIVE "${BUILD_DIR}/generated" "${BUILD_DIR}/generated/*")
  foreach(file IN LISTS generated)
    run("${CMAKE_COMMAND}" -E compare_files "${BUILD_DIR}/generated/${file}" "${native}/generated/${file}")
  endforeach()
  run("${CMAKE_CTEST_COMMAND}" --test-dir "${native}" --output-on-failure -E "^cmake_package_consumer$")

  file(STRINGS "${native}/CMakeCache.txt" interpreter REGEX "^Python_EXECUTABLE:")
  if(NOT interpreter MATCHES "=${PYTHON}$")
    message(FATAL_ERROR "the plain build ran with ${interpreter}, not ${PYTHON}")
  endif()
  file(STRINGS "${native}/CMakeCache.txt" python_parts REGEX "^(pybind11_DIR|Python_INCLUDE_DIR):.*=.")
  if(python_parts)
    message(FATAL_ERROR "the plain build looked for Python's parts: ${python_parts}")
  endif()
  file(READ "${native}/compile_commands.json" commands)
  string(REGEX MATCH "pybind11|Python\\.h|/include/python3[^ ]*" seen "${commands}")
  if(seen)
    message(FATAL_ERROR "a compile command of the plain build uses ${seen}")
  endif()
  run("${CMAKE_COMMAND}" --install "${native}" --prefix "${prefix}")
else()
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component native --prefix "${prefix}")
endif()

foreach(file velmoraConfig.cmake velmoraConfigVersion.cmake velmora/offset3.hpp
             velmora/packs/initial.hpp)
  file(GLOB_RECURSE found "${prefix}/*/${file}")
  if(NOT found)
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" ${generator}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
run("${WORK_DIR}/build/consumer")
