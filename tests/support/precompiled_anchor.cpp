// The one source of the libraries that precompile the test programs' common headers.
