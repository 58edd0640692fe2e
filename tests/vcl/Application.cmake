# The application object: title, guard and error box, show command, fatal
# text, locale-change watcher, termination signals. Offscreen Qt.
add_executable(tst_vcl_application ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp)
target_link_libraries(tst_vcl_application PRIVATE vcl Qt6::Test irg_warnings)
add_test(NAME vcl.Application COMMAND tst_vcl_application)
set_tests_properties(vcl.Application PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 180)
