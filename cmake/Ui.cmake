# kelvara_ui_library(name sources...): a window module. Its Designer forms are found in forms/,
# moc, uic and rcc run automatically, and it builds on the shared seams (kelvara_uicore).
function(kelvara_ui_library name)
    add_library(${name} STATIC ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
                          AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC kelvara_uicore kelvara_core Qt6::Widgets)
    kelvara_warnings(${name})
endfunction()
