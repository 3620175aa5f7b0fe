#pragma once
#include "core/Erro.h"

#include <memory>
#include <vector>

// Ordered, owned list of document items (the model's *Collection classes).
// Items live on the heap so a reference returned by Add stays valid while more items are added;
// copying a collection copies every item (Assign is a deep copy).
template <class T> class TColecao {
public:
    using Item = T;

    TColecao() = default;
    TColecao(const TColecao &o) { Assign(o); }
    TColecao &operator=(const TColecao &o)
    {
        if (this != &o)
            Assign(o);
        return *this;
    }
    TColecao(TColecao &&) noexcept = default;
    TColecao &operator=(TColecao &&) noexcept = default;

    // Appends a new item with its initial values and returns it.
    T &Add()
    {
        m_itens.push_back(std::make_unique<T>());
        return *m_itens.back();
    }
    // Item i (0-based); an index outside the list is an error.
    T &Items(int i) { return *m_itens.at(confere(i)); }
    const T &Items(int i) const { return *m_itens.at(confere(i)); }
    T &operator[](int i) { return Items(i); }
    const T &operator[](int i) const { return Items(i); }
    int Count() const { return int(m_itens.size()); }
    void Clear() { m_itens.clear(); }
    // Replaces the items by copies of the source's items.
    void Assign(const TColecao &o)
    {
        if (this == &o)
            return;
        std::vector<std::unique_ptr<T>> novos;
        novos.reserve(o.m_itens.size());
        for (const auto &p : o.m_itens)
            novos.push_back(std::make_unique<T>(*p));
        m_itens = std::move(novos);
    }

    // Range-for over the items themselves.
    template <class P, class R> struct Iterador {
        P p;
        R &operator*() const { return **p; }
        Iterador &operator++() { ++p; return *this; }
        bool operator!=(const Iterador &o) const { return p != o.p; }
    };
    auto begin() { return Iterador<typename std::vector<std::unique_ptr<T>>::iterator, T>{m_itens.begin()}; }
    auto end() { return Iterador<typename std::vector<std::unique_ptr<T>>::iterator, T>{m_itens.end()}; }
    auto begin() const { return Iterador<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>{m_itens.begin()}; }
    auto end() const { return Iterador<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>{m_itens.end()}; }

private:
    size_t confere(int i) const
    {
        if (i < 0 || size_t(i) >= m_itens.size())
            throw ELumexo(QStringLiteral("Índice %1 fora da lista de %2 itens.").arg(i).arg(m_itens.size()));
        return size_t(i);
    }
    std::vector<std::unique_ptr<T>> m_itens;
};
