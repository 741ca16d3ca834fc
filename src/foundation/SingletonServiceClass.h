#pragma once
// Plain service singleton: one static instance, made with T's parameterless
// constructor when the type is first used; lives for the process.
template <typename T>
class SingletonServiceClass {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    SingletonServiceClass() = default;
};
