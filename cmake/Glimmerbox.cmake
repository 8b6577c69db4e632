# gb_add_test(NAME name SOURCES ... LIBS ... [ENV ...])
# One GoogleTest executable per source folder, run by CTest under Qt's offscreen
# platform with its own settings and runtime folders.
function(gb_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    AUTOMOC ON)
  target_link_libraries(${T_NAME} PRIVATE gbtestmain ${T_LIBS} Qt6::Test GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    GB_BIN_DIR="${GB_BIN_DIR}"
    GB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Shuffled, so that a test that leans on another's leftovers fails at once.
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_shuffle)
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GB_TEST_NAME=${T_NAME};${T_ENV}"
    TIMEOUT 600)
endfunction()

# gb_folder_headers(target [folder ...]): the target and those that link it include the
# headers of the target's folder (or of the folders named) by their path from the top,
# "folder/Name.h", and no other part of the tree. Each target gets a folder of links to
# just those headers in the build tree.
function(gb_folder_headers target)
  set(folders ${ARGN})
  if(NOT folders)
    file(RELATIVE_PATH folders ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${CMAKE_BINARY_DIR}/headers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS folders)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A tool that draws pictures of resources/ (run by hand, never part of the build):
# gb_drawing_tool(NAME SOURCE [QT_LIBRARY...]); Qt6::Gui when no library is named.
function(gb_drawing_tool name source)
  set(libs ${ARGN})
  if(NOT libs)
    set(libs Qt6::Gui)
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${libs})
endfunction()
