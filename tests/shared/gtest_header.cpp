// Nothing of its own: the target built from it makes the precompiled
// GoogleTest header that the test programs share.
