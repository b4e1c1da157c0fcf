# delay_import_library(NAME DLL DEF): an interface library NAME that links the functions listed
# in DEF (a .def file) from DLL through delay-load thunks: DLL is loaded at the first call of one
# of them instead of before the program starts. Under Wine, shell32 and ole32 bring shlwapi,
# shcore, combase and rpcrt4 with them (about 8 ms and 1 MB at every start) for functions a
# plain start never calls. Link NAME in place of the plain import library.
find_program(SONARELLE_DLLTOOL NAMES ${CMAKE_DLLTOOL} x86_64-w64-mingw32-dlltool REQUIRED)

function(delay_import_library name dll def)
  set(out "${CMAKE_BINARY_DIR}/delay_import/lib${name}.a")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/delay_import"
    COMMAND ${SONARELLE_DLLTOOL} --input-def "${def}" --dllname ${dll} --output-delaylib "${out}"
    DEPENDS "${def}"
    COMMENT "Delay-load library for ${dll}"
    VERBATIM)
  add_custom_target(${name}_build DEPENDS "${out}")
  add_library(${name} INTERFACE)
  add_dependencies(${name} ${name}_build)
  # delayimp holds the loader (__delayLoadHelper2) the thunks call.
  target_link_libraries(${name} INTERFACE "${out}" delayimp)
endfunction()
