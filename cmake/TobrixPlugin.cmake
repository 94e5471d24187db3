# tobrix_add_plugin(name FOLDERS a b SOURCES x.cpp LIBS lib TEST_LIBS lib EXPORTS regex)
# One plug-in library lib<name>.so in the plug-in folder, built with hidden
# visibility from an object library <name>_objs (the units of the plug-in's
# folder and of the FOLDERS below it, and SOURCES). The test program
# <name>_tests is made from the same objects and the plug-in's tests/*.cpp.
# The test <name>_exports holds the library to its three entry points and
# whatever the EXPORTS expression (demangled names) lets another plug-in link.
function(tobrix_add_plugin name)
  cmake_parse_arguments(P "" "EXPORTS" "FOLDERS;SOURCES;LIBS;TEST_LIBS" ${ARGN})
  set(files)
  foreach(dir . ${P_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  add_library(${name}_objs OBJECT ${files} ${P_SOURCES})
  set_target_properties(${name}_objs PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_objs PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_objs PUBLIC tbxhost ${P_LIBS})

  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objs>)
  target_link_libraries(${name} PRIVATE tbxhost ${P_LIBS})
  # A plug-in finds the plug-ins it links beside itself, and the host's
  # libraries in ../lib, wherever the folder is copied.
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${TOBRIX_PLUGIN_DIR}
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "\$ORIGIN;\$ORIGIN/../lib")

  add_test(NAME ${name}_exports
           COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-plugin-exports.sh $<TARGET_FILE:${name}> "${P_EXPORTS}")

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    tobrix_add_test(${name}_tests SOURCES ${tests} $<TARGET_OBJECTS:${name}_objs>
                    LIBS tbxhost ${P_LIBS} ${P_TEST_LIBS})
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR})
    add_dependencies(${name}_tests ${name})
  endif()
endfunction()
