# Run by ctest: a file of one layer, compiled against that layer's include root, reaches its own headers and
# none of the layers above it.
#   -DCOMPILER=... -DROOT=<the layer's include root> -DFLAGS=<extra -isystem flags> -DWORK=<scratch folder>
#   -DOWN=<a header of the layer> -DHIGHER=<a header of each layer it must not see>
file(MAKE_DIRECTORY ${WORK})
separate_arguments(flags UNIX_COMMAND "${FLAGS}")

function(probe header out_result out_error)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(file ${WORK}/${name}.cpp)
  file(WRITE ${file} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} ${flags} ${file}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

probe(${OWN} result error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the layer's own header ${OWN} does not compile against its root:\n${error}")
endif()
foreach(header ${HIGHER})
  probe(${header} result error)
  if(result EQUAL 0)
    message(FATAL_ERROR "${header} of a higher layer compiles against ${ROOT}")
  endif()
  # Refused for the right reason: the header is not there, not some other error.
  string(FIND "${error}" "${header}: No such file or directory" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "${header} failed for another reason than being out of reach:\n${error}")
  endif()
endforeach()
message(STATUS "${OWN} compiles; out of reach: ${HIGHER}")
