#pragma once
// The plain generic singleton of the event bus: made on first access with T's
// parameterless constructor, never destroyed. It serves only Observer.
namespace Plain {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T* instance = new T();
        return *instance;
    }

protected:
    Singleton() = default;
};

}  // namespace Plain
