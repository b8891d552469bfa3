#include <QtGlobal>

// Registers the artwork compiled into the program (resources/kelvara.qrc). The window modules
// are static libraries, so the resource's initialiser has to be referenced explicitly.
void InitKelvaraArt() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(kelvara);
        return true;
    }();
    (void)registered;
}
