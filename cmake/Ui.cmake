# kelvara_ui_library(name sources...): a window module, a layer over the window support
# (kelvara_uicore) with its own include root (see kelvara_layer). Its Designer forms are found
# in forms/, moc, uic and rcc run automatically. The module links the core layers it uses
# itself.
function(kelvara_ui_library name)
    kelvara_layer(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
                          AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)
    target_link_libraries(${name} PUBLIC kelvara_uicore Qt6::Widgets)
endfunction()
