# Fetches the pinned Fabric API release into the resources folder and keeps it
# only when its SHA-512 matches. Fabric API is a third-party jar that cannot be
# built here; without network access the build goes on without it.
#
#   cmake -DURL=... -DSHA512=... -DOUTPUT=.../fabric-api.jar -P fetch_fabric_api.cmake

foreach(variable URL SHA512 OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "fetch_fabric_api.cmake: ${variable} is not set")
  endif()
endforeach()
string(TOLOWER "${SHA512}" expected)

if(EXISTS "${OUTPUT}")
  file(SHA512 "${OUTPUT}" actual)
  if(actual STREQUAL expected)
    return()
  endif()
  message(WARNING "fabric-api.jar: ${OUTPUT} does not match the pinned SHA-512; fetching it again")
  file(REMOVE "${OUTPUT}")
endif()

set(partial "${OUTPUT}.download")
file(REMOVE "${partial}")
file(DOWNLOAD "${URL}" "${partial}" STATUS status TIMEOUT 120 INACTIVITY_TIMEOUT 30 TLS_VERIFY ON)
list(GET status 0 code)
list(GET status 1 reason)
if(NOT code EQUAL 0)
  file(REMOVE "${partial}")
  message(STATUS "fabric-api.jar not fetched (${reason}); the build goes on without it")
  return()
endif()

file(SHA512 "${partial}" actual)
if(NOT actual STREQUAL expected)
  file(REMOVE "${partial}")
  message(WARNING "fabric-api.jar: the download's SHA-512 is ${actual}, not the pinned ${expected}; discarded")
  return()
endif()
file(RENAME "${partial}" "${OUTPUT}")
message(STATUS "fabric-api.jar fetched and checked")
