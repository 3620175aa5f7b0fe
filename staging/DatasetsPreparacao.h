#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TBaseController;
class TDataSetMemoria;
class TDaoBDE;

// The eleven staging controllers, whose in-memory datasets hold the staged invoice in the shape of
// the ERP's sales-invoice tables: NotaC (header), NotaI (items, with extra fields), NotaR (referenced
// documents), NotaV (installments) and seven more that are built and not used.
class TDatasetsPreparacao {
public:
    static constexpr int Quantidade = 11;

    TDatasetsPreparacao();
    ~TDatasetsPreparacao();
    TDatasetsPreparacao(const TDatasetsPreparacao &) = delete;
    TDatasetsPreparacao &operator=(const TDatasetsPreparacao &) = delete;

    // "NotaC", "NotaCC", "NotaI", "NotaIAD", "NotaIC", "NotaICM", "NotaIDD", "NotaIDV", "NotaIG",
    // "NotaR", "NotaV": the order they are built in.
    static const QStringList &Nomes();

    // Builds the controller of step `passo` (1 to 11) from the live ERP table (NotaI with its
    // extra fields). Throws what the ERP layer throws for a missing or unreadable table.
    void CriaControlador(int passo);
    // Builds all eleven, in order.
    void CriaTodos();
    // Empties the eleven datasets for the next file, keeping their fields (the ERP's structure does
    // not change under a loaded unit); builds them when they do not all exist.
    void Recomeca();
    // Frees the controllers and their datasets.
    void Libera();
    // True when all eleven exist.
    bool Criados() const;

    // The dataset of a staging table by name ("NotaC"); ELumexo when it was not built.
    TDataSetMemoria &Dataset(const QString &nome) const;
    TDataSetMemoria &NotaC() const { return Dataset(QStringLiteral("NotaC")); }
    TDataSetMemoria &NotaI() const { return Dataset(QStringLiteral("NotaI")); }
    TDataSetMemoria &NotaR() const { return Dataset(QStringLiteral("NotaR")); }
    TDataSetMemoria &NotaV() const { return Dataset(QStringLiteral("NotaV")); }
    // The controller of a staging table, or nullptr.
    TBaseController *Controlador(const QString &nome) const;
    // The data-access object of a staging table; ELumexo when it was not built.
    TDaoBDE &Dao(const QString &nome) const;

private:
    std::array<std::unique_ptr<TBaseController>, Quantidade> m_controladores;
};
