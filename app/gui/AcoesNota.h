#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class DialogoAlteraCodigo;
class PaginasNota;
class QAction;
class QWidget;
class TFConsulta;
class TValida;

// The person's corrections of the staged invoice, as actions of the main window: the lookups of
// destination, representative, price tables, payment condition, carrier, account, payment type
// and card, the product search (F1), the clear buttons, the installment navigator, the tax-code
// changes and the company combo with its check. Each action opens its dialog and hands the choice
// to the editing rules (staging/EdicaoNota).
class AcoesNota : public QObject {
    Q_OBJECT
public:
    AcoesNota(QWidget *janela, PaginasNota *paginas);
    ~AcoesNota() override;

    // The product search window to use (created by the program at start-up); one is made on
    // first use when none was given.
    void defineConsultaProdutos(TFConsulta *consulta);
    TFConsulta *consultaProdutos();
    // Receives the "Gera Duplicata" of a destination chosen in its lookup.
    void defineGeraDuplicata(std::function<void(const QString &)> f) { m_geraDuplicata = std::move(f); }

    // While `ocupado` says so (a load, an import or a batch runs), every action, button and the
    // company combo is refused and `recusa` tells the person why.
    void defineOcupado(std::function<bool()> ocupado, std::function<void()> recusa)
    {
        m_ocupado = std::move(ocupado);
        m_recusa = std::move(recusa);
    }

    // The action with this object name (actBusca_Destin, ...), or null.
    QAction *acao(const QString &nome) const;
    QAction *actBusca_Produto() const { return m_buscaProduto; }

    void BuscaProduto();
    void AlteraCST();
    void AlteraCSOSN();
    // The company check when the combo "Empresa" loses the focus to `destino`.
    void ChecaEmpresa(QWidget *destino);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QAction *cria(const char *nome, const QString &legenda, const char *botao, std::function<void()> executa);
    void liga(const char *botao, const std::function<void()> &executa);
    void alteraCodigo(DialogoAlteraCodigo &dlg, const QString &campo);
    // True (after telling the person) when an operation runs and nothing may be started.
    bool recusaDuranteOperacao() const;

    QWidget *m_janela;
    PaginasNota *m_paginas;
    QPointer<TFConsulta> m_consulta;
    std::unique_ptr<TFConsulta> m_consultaPropria;
    std::unique_ptr<TValida> FValida;
    std::function<void(const QString &)> m_geraDuplicata;
    std::function<bool()> m_ocupado;
    std::function<void()> m_recusa;
    QAction *m_buscaProduto = nullptr;
};
