# The Qt backend under the component model: a form read from a definition
# gets its widgets, which show the controls' state, follow their changes and
# bring the user's input back. Offscreen Qt.
add_executable(tst_vcl_backend ${CMAKE_CURRENT_LIST_DIR}/BackendTest.cpp)
target_link_libraries(tst_vcl_backend PRIVATE vcl Qt6::Test irg_warnings)
target_compile_definitions(tst_vcl_backend PRIVATE IRG_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests")
add_test(NAME vcl.Backend COMMAND tst_vcl_backend)
set_tests_properties(vcl.Backend PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 120)
