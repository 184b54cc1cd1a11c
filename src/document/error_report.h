#pragma once

namespace lumo {

// Where a component leaves its error: it stays pending until whoever ran the route or
// command reports it. The document is the one store; the components' narrow views of the
// document pass it on.
class ErrorReport {
public:
    virtual void SetPendingError(int code, int subCode) = 0;
    virtual void ClearPendingError() = 0;

protected:
    ~ErrorReport() = default;
};

}  // namespace lumo
