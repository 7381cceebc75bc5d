// A shared library opened for the rest of the process, and its functions bound by name: how the
// toolkit loads a library on first use rather than at every start.
#pragma once

namespace os {

class LibraryBinder {
 public:
  // Opens the library by its run-time name (its soname). Throws std::runtime_error
  // "cannot open <soname>: <the loader's reason>" when it cannot be opened.
  explicit LibraryBinder(const char* soname);

  // Sets `function` to the library's function `name` (which may come from one of the libraries
  // it links); throws as the constructor does when there is none.
  template <typename Function>
  void operator()(Function& function, const char* name) const {
    function = reinterpret_cast<Function>(Find(name));
  }

 private:
  void* Find(const char* name) const;

  const char* m_soname;
  void* m_library;  // never closed: what the library made may live as long as the process
};

}  // namespace os
