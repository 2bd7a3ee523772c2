#pragma once

namespace platform {

// The backend of one facility (hot keys, typist, shell, ...): the default
// one unless a test installed another in its place.
//
//   using Backend = Overridable<Typist, XTestTypist>;
//   Typist &typist() { return Backend::get(); }
//   void setTypist(Typist *t) { Backend::set(t); }
//
// The default is made on first use and never destroyed: no backend call (an
// X request on a display that may be gone, a device closed after the
// application object) runs from a static destructor at exit. What a backend
// holds of the display it gives back while the application still runs.
template <class Interface, class Default>
class Overridable
{
public:
    static Interface &get()
    {
        if (installed)
            return *installed;
        static Default *made = new Default;
        return *made;
    }
    // Installs a backend (not owned); nullptr restores the default.
    static void set(Interface *backend) { installed = backend; }

private:
    static inline Interface *installed = nullptr;
};

} // namespace platform
