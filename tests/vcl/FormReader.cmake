# The reader of stored form definitions: values, bindings, and a clear error
# for every kind of broken definition. Offscreen Qt.
add_executable(tst_vcl_formreader ${CMAKE_CURRENT_LIST_DIR}/FormReaderTest.cpp)
target_link_libraries(tst_vcl_formreader PRIVATE vcl Qt6::Test irg_warnings)
add_test(NAME vcl.FormReader COMMAND tst_vcl_formreader)
set_tests_properties(vcl.FormReader PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 120)
