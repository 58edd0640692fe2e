# vcl/core and ui/ name no toolkit or system type (no #ifdef creep either).
add_test(NAME vcl.NeutralCore COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/neutral_check.sh ${PROJECT_SOURCE_DIR})
