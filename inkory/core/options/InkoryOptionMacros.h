#pragma once

// Setter bodies shared by the option classes (included by their .cpp files only).

// Stores a changed value and notifies.
#define INKORY_NOTIFYING_SETTER(Class, Name, Type)                                                                     \
    void Class::Set##Name(Type AValue)                                                                                 \
    {                                                                                                                  \
        if (StoreChanged(F##Name, AValue))                                                                             \
            DoChange();                                                                                                \
    }

// Stores a changed value, a negative one as 0, and notifies.
#define INKORY_NON_NEGATIVE_SETTER(Class, Name)                                                                        \
    void Class::Set##Name(int AValue)                                                                                  \
    {                                                                                                                  \
        if (StoreChanged(F##Name, std::max(0, AValue)))                                                                \
            DoChange();                                                                                                \
    }
