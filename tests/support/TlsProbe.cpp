// A library with a thread-local variable. Loaded at run time, its block is
// dynamic TLS, as in the libraries Qt's plugins bring in.
extern "C" void* KvTlsProbeAddress()
{
    static thread_local int value = 0;
    return &value;
}
