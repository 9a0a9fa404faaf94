// test_window.cpp -- the window service of in-process tests (no SDL)
